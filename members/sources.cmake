# The files of members/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  leave
  leavelist
  memberentry
  payment
  paymentjournal
  paymentstats
  picture
)
set(WINDOWS
  thyczform
  thyjfform
  thyqjform
  thyqjlrform
  thyxjform
  thyxxlrform
  tphotoform
  txzjsrform
)
