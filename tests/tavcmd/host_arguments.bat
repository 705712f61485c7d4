@ECHO OFF
ECHO inside > "a>b"
tavcmd_probe record rec.txt %1 %2 %3 %4 %5
TYPE rec.txt
ECHO [%0] [%2] [%5]
TYPE %2
IF EXIST b ECHO wrong: a redirection was made
