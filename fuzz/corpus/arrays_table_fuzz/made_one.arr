2	parameters
D	x
s	name
1	dimensions
3	points
0.5	1		first	second	third	
