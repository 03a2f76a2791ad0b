@echo off
rem Runs a script of the tree in a Developer Command Prompt for x86, the 32-bit build the release
rem ships: Visual Studio's vcvarsall.bat sets up cl, dumpbin and msbuild for x86 first.
rem
rem usage: windows\x86-prompt.cmd SCRIPT   (VCVARSALL: the path of Visual Studio's vcvarsall.bat)
setlocal
if not defined VCVARSALL (
    echo x86-prompt: VCVARSALL names no vcvarsall.bat: set it to Visual Studio's, as vswhere finds it
    exit /b 1
)
call "%VCVARSALL%" x86
if %errorlevel% neq 0 (
    echo x86-prompt: "%VCVARSALL%" x86 failed, as above: is Visual Studio's C++ workload there?
    exit /b 1
)
call %*
if %errorlevel% neq 0 exit /b 1
