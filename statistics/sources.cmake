# The files of statistics/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  businessreport
  salesstats
  visitstats
)
set(WINDOWS
  statisticsview
  tdhsptjform
  thjgwyjform
  thylfform
  thyxftjform
  ttjbbform
  tyybbform
)
