# The files of lockers/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  catalogue
  lockerview
  rental
)
set(WINDOWS
  tczygform
  thytgform
  txzygform
  tygglform
  tygszform
  tygxfform
  tzjygform
)
