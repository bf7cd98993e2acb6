QZ = "text"

