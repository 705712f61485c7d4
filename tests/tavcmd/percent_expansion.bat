@ECHO OFF
ECHO 0=%0 1=%1 2=%2 3=%3 4=[%4]
SET Greeting=hello there
ECHO [%GREETING%] [%greeting%] [%NOSUCH%]
ECHO 100%% sure, 50% dropped
ECHO %%1 stays %%1
tavcmd_probe exit 7
ECHO level %ERRORLEVEL%
SHIFT
ECHO after shift 0=%0 1=%1 2=%2
