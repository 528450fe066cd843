# The files of maintenance/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  backup
  cleanup
  compaction
  exitbackup
  filecheck
  livefile
  restore
  startupcheck
)
set(WINDOWS
  tbackupform
  trestoreform
  tselctdirectoryform
  tsjqlform
  tsjysform
  tysgcform
)
