# The files of ops/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  actionlog
  actionlogview
  operators
  signin
)
set(WINDOWS
  tchangemmform
  tczrzform
  tczszform
  tgzrysingleform
  tloginform
  treloginform
)
