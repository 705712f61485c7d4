@ECHO OFF
tavcmd_probe bytes 300000 | tavcmd_probe count
tavcmd_probe bytes 300000 > big.txt
TYPE big.txt | tavcmd_probe count
ECHO through | tavcmd_probe count
tavcmd_probe exit 0 | tavcmd_probe exit 5
ECHO level %ERRORLEVEL%
tavcmd_probe exit 3 | tavcmd_probe exit 0
ECHO level %ERRORLEVEL%
tavcmd_probe bytes 5 > five.txt | tavcmd_probe count
TYPE five.txt | tavcmd_probe count
tavcmd_probe count < big.txt | tavcmd_probe count
no_such_program | tavcmd_probe count
tavcmd_probe count < NUL | no_such_program
ECHO level %ERRORLEVEL%
ECHO a | | tavcmd_probe count
