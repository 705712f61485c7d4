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
GOTO : Spaced
ECHO skipped too
:spaced
ECHO colon and blanks reached
FOR %%F IN (1 2 3) DO GOTO out%%F
:out1
ECHO left the FOR at its first item
GOTO nowhere
ECHO not reached
