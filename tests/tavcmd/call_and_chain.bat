@ECHO OFF
ECHO @ECHO in sub with %%1 > sub.bat
ECHO @ECHO in other, never back > other.bat
CALL ./sub.bat first
ECHO back from sub
CALL ./SUB.BAT second
ECHO back again
./other.bat
ECHO not reached
