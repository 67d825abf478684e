2
0 0
1 1
A ramp from 0 to 1.
