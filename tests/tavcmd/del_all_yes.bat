@ECHO OFF
ECHO x > a.txt
ECHO x > b.dat
MD keep
ECHO x > keep/inside.txt
DEL *.*
IF NOT EXIST a.txt ECHO a.txt gone
IF NOT EXIST b.dat ECHO b.dat gone
IF EXIST keep/inside.txt ECHO the directory and its file stay
IF EXIST del_all_yes.bat ECHO wrong
DEL missing.txt
