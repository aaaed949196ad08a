# The drawing code of the game's sprites.
"""Drawing code for the game's sprites; generate.py is the entry point."""
