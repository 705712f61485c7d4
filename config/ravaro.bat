@echo off
rem RAVARO for cmd.exe, which lets no program change its environment: runs
rem tav.exe (beside this file) with a fresh environment block that
rem TAVENVBLOCK names and sets RAVARO in the calling cmd.exe to the type tav
rem left there, or clears it. ERRORLEVEL is tav's exit code. From a batch
rem file:
rem     call ravaro.bat x.arj
rem     if "%RAVARO%"=="ARJ" echo an ARJ archive
setlocal
set "TAVVALUE="
set "TAVENVBLOCK=%TEMP%\tavenv-%RANDOM%-%RANDOM%.blk"
if exist "%TAVENVBLOCK%" goto failed
copy /b "%~dp0TAVENV.BLK" "%TAVENVBLOCK%" >nul
if errorlevel 1 goto failed
"%~dp0tav.exe" %*
set "TAVLEVEL=%ERRORLEVEL%"
rem The entries end with a zero byte; the value is taken as text, never run.
for /f "usebackq tokens=1,* delims==" %%a in ("%TAVENVBLOCK%") do if /i "%%a"=="RAVARO" set "TAVVALUE=%%b"
del "%TAVENVBLOCK%"
endlocal & set "RAVARO=%TAVVALUE%" & exit /b %TAVLEVEL%
:failed
rem Without a block tav cannot leave its result: no earlier value stays.
set "TAVENVBLOCK="
"%~dp0tav.exe" %*
endlocal & set "RAVARO=" & exit /b %ERRORLEVEL%
