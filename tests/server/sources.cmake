# The tests of the server engine itself (db/serverengine.h), one file a line. They run
# on the server only: the test command starts one (scripts/with-server.sh).
set(RULES
  concurrency_test.cpp
  serverengine_test.cpp
)
set(WINDOWS
)
