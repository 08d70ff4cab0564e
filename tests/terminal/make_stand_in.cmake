# Writes a stand-in for a compiled expert adviser, for tests only: readable text that says what
# it is, about 70 KB, so that its digest has the length of a real one's (a file of 64 KiB to
# 1 MiB). Each name gives other bytes.
#     cmake -DNAME=<file name> -DOUTPUT=<path> -P make_stand_in.cmake
set(line "Stand-in for ${NAME}, made by the Ticklark build for its tests: not a MetaTrader 4 program.\r\n")
string(REPEAT "${line}" 800 text)
file(WRITE ${OUTPUT} "${text}")
