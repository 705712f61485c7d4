@ECHO OFF
tavcmd_probe record rec.txt "a b" "say ""hi""" "100%%" "a<b" "c>d" "e|f" "" plain
TYPE rec.txt
ECHO @tavcmd_probe record sub.txt %%1 %%2 > sub.bat
CALL ./sub.bat "x | y" "50%% < 60%%"
TYPE sub.txt
ECHO x > "odd ""name"" |.txt"
FOR %%F IN (odd*.txt) DO tavcmd_probe record for.txt %%F
TYPE for.txt
