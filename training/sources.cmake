# The files of training/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  lessons
  summary
  trainingviews
)
set(WINDOWS
  tgmsjform
  tsjglform
  tsjxfform
  txzjlform
)
