2	parameters
S	s
c	c
1	dimensions
2
1	-2		250