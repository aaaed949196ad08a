"""Drawing code for the game's sprites; generate.py is the entry point."""
