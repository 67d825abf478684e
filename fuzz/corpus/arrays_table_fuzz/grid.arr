1	parameters
D	x
2	dimensions
2	row
3	col
0.1	2		4	5	6	
