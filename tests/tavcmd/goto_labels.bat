@ECHO OFF
SET N=
:again
SET N=%N%x
ECHO round %N%
IF NOT "%N%"=="xxx" GOTO again
GOTO :Forward
ECHO skipped
:FORWARD trailing words
ECHO forward reached
GOTO nowhere
ECHO not reached
