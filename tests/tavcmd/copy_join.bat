@ECHO OFF
ECHO first> a.txt
ECHO second> b.txt
ECHO third> c.txt
COPY a.txt+b.txt joined.txt
TYPE joined.txt
COPY a.txt + b.txt+c.txt all.txt > NUL
TYPE all.txt
COPY a.txt+nothing.txt one.txt
TYPE one.txt
COPY a.txt+b.txt
TYPE a.txt
COPY NUL empty.txt
IF EXIST empty.txt TYPE empty.txt
COPY NUL all.txt > NUL
TYPE all.txt
ECHO "+" in quotes> "x+y.txt"
COPY "x+y.txt" plain.txt > NUL
TYPE plain.txt
