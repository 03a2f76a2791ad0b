@echo off
rem Runs program_test, the test of the whole program that the msvc-dev workflow built, over each
rem program of windows\exes.txt. Fails, naming each that fails. A status is tested with "neq 0", not
rem "if errorlevel 1", which holds for 1 and more only, and a program that crashes or cannot start
rem ends with a negative one, such as 0xC0000135.
rem
rem usage: windows\test-exes.cmd   (once cmake --workflow --preset msvc-dev has built program_test)
setlocal
cd /d "%~dp0.."
set test=build\msvc-dev\tests\Debug\program_test.exe
if not exist %test% (
    echo test-exes: there is no %test%: the msvc-dev workflow builds it
    exit /b 1
)
rem An exit in a for loop's body would not stop Wine's cmd, where CI runs this too: failed says.
set failed=
for /f "usebackq eol=# delims=" %%e in ("windows\exes.txt") do call :test "%%e"
if defined failed exit /b 1
echo test-exes: every program of windows\exes.txt passes program_test
exit /b 0

:test
echo program_test %~1
%test% "%~1"
rem Windows ends a program whose DLL is missing with 0xC0000135, Wine with 53.
if %errorlevel% equ -1073741515 echo test-exes: program_test could not start: a DLL it imports is missing
if %errorlevel% equ 53 echo test-exes: program_test could not start under Wine: a DLL it imports is missing
if %errorlevel% neq 0 (
    echo test-exes: %~1 fails program_test, as above
    set failed=1
    exit /b 1
)
exit /b 0
