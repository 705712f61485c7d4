@ECHO OFF
MD sub
MD sub
CD sub
CD
ECHO here > file.txt
CD..
TYPE SUB/FILE.TXT
RD sub
DEL sub/file.txt
RD sub
IF EXIST sub/NUL ECHO wrong
CD nowhere
RD nowhere
CD
