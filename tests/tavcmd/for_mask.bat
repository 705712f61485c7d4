@ECHO OFF
ECHO a > b.txt
ECHO a > a.txt
ECHO a > c.log
ECHO a > "with blank.txt"
MD dir.txt
FOR %%F IN (*.txt) DO ECHO file %%F
FOR %%X IN (one,two;three *.log) DO ECHO item %%X
FOR %%F IN (*.none) DO ECHO never
FOR %%F IN (*.txt) DO tavcmd_probe record %%F.rec %%F
TYPE "with blank.txt.rec"
FOR %%X IN (at) DO @ECHO %%X sign accepted
