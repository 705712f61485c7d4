@ECHO OFF
tavcmd_probe exit 2
IF ERRORLEVEL 1 ECHO at or above 1
IF ERRORLEVEL 2 ECHO at or above 2
IF ERRORLEVEL 3 ECHO at or above 3
IF NOT ERRORLEVEL 3 ECHO below 3
IF NOT ERRORLEVEL 2 ECHO below 2
IF ERRORLEVEL 0002 ECHO leading zeros count for nothing
IF ERRORLEVEL 00003 ECHO wrong: 00003 taken for 0
ECHO x > present.txt
IF EXIST present.txt ECHO exists
IF EXIST PRESENT.TXT ECHO exists in any case
IF EXIST pres*.t?t ECHO mask matches
IF EXIST missing.txt ECHO wrong
IF NOT EXIST missing.txt ECHO missing
IF NOT EXIST miss*.* ECHO mask matches nothing
MD folder
IF EXIST folder ECHO a directory is no file
IF a==a ECHO same
IF a==A ECHO case ignored
IF NOT a==A ECHO case counts
IF "%1"=="" ECHO no argument
IF "a b"=="a b" ECHO quoted blanks
IF ==a ECHO never
