@echo off
rem Builds person.sln with MSBuild, as Visual Studio's Build Solution does, in each of its
rem configurations, Release then Debug, for its one platform, x86, which builds the project for
rem Win32: bin\Release\person.exe and bin\Debug\person.exe, beside the solution. A warning
rem fails the build, since a learner takes one for a fault. Stops at the first configuration
rem that fails, naming it.
rem
rem usage: windows\build-solution.cmd   (in a Developer Command Prompt for x86, which has msbuild)
setlocal
cd /d "%~dp0.."
if %errorlevel% neq 0 exit /b 1
rem An exit in a for loop's body would not stop Wine's cmd, where CI runs this too: failed says.
set failed=
for %%c in (Release Debug) do if not defined failed call :build %%c
if defined failed exit /b 1
exit /b 0

rem :build CONFIGURATION  one configuration, for x86. A test of errorlevel of its own, not "||",
rem which Wine's cmd, where CI runs this too, takes for a failure whatever the status.
:build
msbuild person.sln /nologo /m /warnaserror /p:Configuration=%1 /p:Platform=x86
if %errorlevel% neq 0 (
    echo build-solution: MSBuild could not build person.sln's %1 configuration for x86, as above
    set failed=1
    exit /b 1
)
exit /b 0
