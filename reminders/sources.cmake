# The files of reminders/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  clubreminders
  dailyreminders
  eventreminders
)
set(WINDOWS
  tmrtxform
  tsjtxform
  tzjtxform
)
