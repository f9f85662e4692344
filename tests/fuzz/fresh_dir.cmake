# Empties (or makes) DIR, so each fuzz run starts from the committed seeds alone.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
