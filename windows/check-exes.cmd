@echo off
rem Checks each program of windows\exes.txt with dumpbin: that it is for x86, machine 14C in its
rem file header, since the docs promise a 32-bit program and one for x64 would pass its tests all
rem the same; and that it imports no DLL of the Visual C++ runtime, which a PC without the
rem Redistributable lacks. Fails, naming each that is not, and each person.exe or person-NAME.exe
rem of the tree that the list leaves out, since nothing would check it.
rem
rem usage: windows\check-exes.cmd   (in a Developer Command Prompt for x86: x86-prompt.cmd)
setlocal
cd /d "%~dp0.."
rem Each program is checked, and failed set, where one fails: an exit in a for loop's body would
rem not stop Wine's cmd, where CI runs this too.
set failed=
for /r %%f in (person.exe person-*.exe) do call :listed "%%f"
for /f "usebackq eol=# delims=" %%e in ("windows\exes.txt") do call :check "%%e"
if defined failed exit /b 1
echo check-exes: every program of windows\exes.txt is for x86 and needs no Visual C++ runtime DLL
exit /b 0

rem :listed PATH  fails where windows\exes.txt does not list the program at PATH. A name with no
rem wildcard, such as person.exe, for /r gives in every folder, whether it is there or not.
:listed
if not exist "%~1" exit /b 0
for /f "usebackq eol=# delims=" %%e in ("windows\exes.txt") do if /i "%%~fe"=="%~f1" exit /b 0
echo check-exes: %~f1 is not in windows\exes.txt, so nothing checks it: add it there
set failed=1
exit /b 1

rem :check EXE  dumpbin's machine and DLLs of one program.
:check
if not exist "%~1" (
    echo check-exes: %~1, which windows\exes.txt lists, was not built: see the step that builds it
    set failed=1
    exit /b 1
)
dumpbin /nologo /headers "%~1" >"%TEMP%\person-headers.txt"
if %errorlevel% neq 0 (
    type "%TEMP%\person-headers.txt"
    echo check-exes: dumpbin could not read the headers of %~1, as above
    set failed=1
    exit /b 1
)
set machine=
for /f "usebackq tokens=1,2,3" %%a in ("%TEMP%\person-headers.txt") do if "%%b"=="machine" set machine=%%a %%b %%c
echo %~1: %machine%
if not "%machine%"=="14C machine (x86)" (
    echo check-exes: %~1 is not for x86, machine 14C: build it for Win32, 32-bit, in an x86 prompt
    set failed=1
    exit /b 1
)
dumpbin /nologo /dependents "%~1" >"%TEMP%\person-dependents.txt"
if %errorlevel% neq 0 (
    type "%TEMP%\person-dependents.txt"
    echo check-exes: dumpbin could not read the DLLs of %~1, as above
    set failed=1
    exit /b 1
)
for /f "usebackq tokens=1" %%d in ("%TEMP%\person-dependents.txt") do call :runtime "%~1" "%%d"
exit /b 0

rem :runtime EXE DLL  fails where DLL is one of the Visual C++ runtime's.
:runtime
set "dll=%~2"
if /i not "%dll:~-4%"==".dll" exit /b 0
echo %~1 imports %dll%
set runtime=
if /i "%dll:~0,9%"=="vcruntime" set runtime=1
if /i "%dll:~0,5%"=="msvcp" set runtime=1
if /i "%dll:~0,14%"=="api-ms-win-crt" set runtime=1
if defined runtime (
    echo check-exes: %~1 needs %dll%, a DLL of the Visual C++ runtime: link it in, /MT
    set failed=1
    exit /b 1
)
exit /b 0
