QZ = 
{
	seconds = 8,
}



