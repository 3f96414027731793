# Where the install puts the program's files, by the platform's rules
# (GNUInstallDirs: on Debian a prefix of /usr gives the libraries their
# multiarch folder). The program finds its own libraries and shared files
# from its own folder, so both are also kept relative to the program
# folder: the code gets them as ORVANE_LIBDIR_FROM_BINDIR and
# ORVANE_DATADIR_FROM_BINDIR, and the build tree places its help pages the
# same way beside build/bin.
include(GNUInstallDirs)
set(ORVANE_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/orvane)
set(ORVANE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/orvane)
file(RELATIVE_PATH ORVANE_LIBDIR_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/orvane)
file(RELATIVE_PATH ORVANE_DATADIR_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/orvane)
