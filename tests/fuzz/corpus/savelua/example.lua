QZ = 
{
	List = 
	{
		5,
		6,
	},
	a = 1,
	done = true,
}



