# The files of settings/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  cardtypes
  inputmethods
  othersettings
  staff
  userinfo
)
set(WINDOWS
  thydjszform
  tklxszform
  tqtszform
  tsrfform
  tuserinfoform
  tyglrform
  tyuangszform
  tzwlrform
)
