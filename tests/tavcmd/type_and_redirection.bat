@ECHO OFF
ECHO first> out.txt
ECHO second >>out.txt
TYPE out.txt
ECHO hidden > NUL
ECHO hidden too > nul:
tavcmd_probe count < out.txt
tavcmd_probe count<NUL
MD folder
ECHO into a directory > folder
ECHO into a missing path > missing/x.txt
tavcmd_probe record ran.txt > folder
IF NOT EXIST ran.txt ECHO nothing ran
tavcmd_probe count < missing.txt
COPY out.txt copy.txt > NUL
TYPE copy.txt
TYPE missing.txt
TYPE folder
> first.txt ECHO redirection first
TYPE first.txt
