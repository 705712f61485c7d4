@ECHO OFF
SET lower=Value With Case
tavcmd_probe env LOWER
ECHO [%Lower%]
SET LOWER=
tavcmd_probe env LOWER
SET =x
SET NOEQUALS
PATH
PATH %PATH%:/nonexistent
PATH
PATH ;
PATH
tavcmd_probe exit 0
