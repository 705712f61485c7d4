@ECHO OFF
ECHO one > a.txt
ECHO two > b.txt
ECHO log > c.log
MD out
MD dir.txt
COPY *.txt out
TYPE out/a.txt
TYPE OUT/B.TXT
COPY a.txt a.txt
COPY A.TXT ./a.txt
COPY c.log copy.log
TYPE copy.log
COPY c.log copy.log > NUL
COPY *.txt *.bak
TYPE b.bak
COPY *.txt joined.dat
TYPE joined.dat
COPY nothing.* out
COPY out nowhere
IF EXIST dir.bak ECHO a directory was copied
TYPE nowhere
COPY *.txt b.txt
TYPE b.txt
