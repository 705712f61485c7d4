@ECHO OFF
REM A batch file as DOS users write them: its own batch files called by
REM name, its arguments taken one by one, a FOR over a mask.
ECHO @ECHO sub got [%%1] > subjob.bat
ECHO @ECHO wrapup got [%%1] and [%%2] > WrapUp.Bat
ECHO @ECHO planted > tavcmd_probe.bat
ECHO x > a.txt
ECHO x > b.txt
ECHO x > c.log
:next
IF [%1]==[] GOTO : done
ECHO argument %1
CALL subjob %1
SHIFT
GOTO next
:done
CALL SUBJOB.BAT two
FOR %%F IN (*.txt) DO CALL subjob %%F
tavcmd_probe exit 3
ECHO the probe of PATH ran: %ERRORLEVEL%
wrapup end of run
ECHO never reached
