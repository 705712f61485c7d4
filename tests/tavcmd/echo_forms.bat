ECHO
ECHO OFF
ECHO
ECHO.
ECHO,
ECHO:
ECHO;
ECHO text with  blanks
ECHO "quoted < > |" kept
ECHO on
REM shown with the prompt
@ECHO not shown
  @echo off
:label lines are not run
:: nor remarks
echo  two blanks
echo.dot
