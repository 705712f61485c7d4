@ECHO OFF
ECHO one > a.txt
ECHO two > b.txt
ECHO keep > b.bak
REN *.txt *.bak
IF EXIST a.bak ECHO a renamed
IF EXIST b.txt ECHO b not renamed
TYPE b.txt
TYPE b.bak
REN b.txt B.BAK
TYPE b.bak
REN nothing.* x.*
REN a.bak sub/a.bak
REN a.bak new.name
TYPE new.name
