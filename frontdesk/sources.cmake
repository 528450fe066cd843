# The files of frontdesk/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  cardlookup
  checkin
  duereminders
  recordtabs
)
set(WINDOWS
  memberpanel
  thydjform
)
