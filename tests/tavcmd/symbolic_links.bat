@ECHO OFF
REM Links made by the host's ln: one pointing nowhere, one to a file, one
REM to a directory, one to a device.
ln -s nowhere dangling
ECHO kept> file.txt
ln -s file.txt tofile
MD dir
ln -s dir todir
ln -s /dev/null tonull
IF EXIST dangling ECHO a dangling link exists
IF NOT EXIST nothing ECHO nothing does not
IF EXIST tofile ECHO a link to a file exists
ECHO through the dangling link> dangling
ECHO appended>> dangling
ECHO through the file link> tofile
ECHO appended>> tofile
ECHO through the directory link> todir
touch ran > tofile
IF EXIST ran ECHO the command ran
IF EXIST nowhere ECHO a file was made through the link
TYPE file.txt
ECHO lost> tonull
ECHO to the output> /dev/stdout
ECHO to the output again>> /dev/stdout
