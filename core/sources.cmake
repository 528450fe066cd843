# The files of core/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  clock
  datetext
  errors
  money
  password
  paths
  session
  settings
)
set(WINDOWS
)
