# The files of members/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  cardchange
  leave
  leavelist
  member
  memberentry
  memberlist
  payment
  paymentjournal
  paymentstats
  picture
)
set(WINDOWS
  tgjcxform
  thyczform
  thyhkform
  thyjfform
  thyqjform
  thyqjlrform
  thyxjform
  thyxxform
  thyxxlrform
  thyzxform
  tphotoform
  txzjsrform
)
