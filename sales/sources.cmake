# The files of sales/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  checkout
  exchange
)
set(WINDOWS
  tdhspform
  thythform
  thyxfform
  tjfdhhjform
  tlhjzform
  tsrmmform
  txgxfform
  txjjzform
  tzjdhspform
)
