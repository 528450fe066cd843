# The tests of statistics/, one file a line.
set(RULES
)
set(WINDOWS
)
