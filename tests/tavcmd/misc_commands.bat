@ECHO OFF
C:
VER
BREAK
BREAK ON
BREAK
BREAK maybe
CLS
PAUSE
ECHO after the key
CALL tavcmd_probe exit 3
ECHO level %ERRORLEVEL%
CALL ECHO internal through CALL
ECHO x > NUL
ECHO level unchanged %ERRORLEVEL%
EXIT 6
ECHO not reached
