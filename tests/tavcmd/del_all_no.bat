@ECHO OFF
ECHO x > a.txt
ECHO x > b.dat
DEL *.*
IF EXIST a.txt ECHO a.txt stays
DEL *.dat
IF NOT EXIST b.dat ECHO b.dat gone without a question
MD sub
ECHO x > sub/one.txt
ECHO x > sub/two.txt
DEL sub/*.txt
IF NOT EXIST sub/one.txt ECHO sub emptied
IF NOT EXIST sub/NUL ECHO wrong
