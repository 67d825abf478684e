1	parameters
L	cell
2	dimensions
2	row
3	col
1	2	3	4	5	-6	
