c     Unroll regions of every shape the candidates must get right; the
c     end-to-end test calls each dispatcher for every case.
!Vexnor$ Vexnor_ENDTUNESIZE = 100
      subroutine daxpy(n, a, x, y)
      integer n
      real*8 a, x(n), y(n)
!Vexnor$ install unroll (i) region start
!Vexnor$ name daxpy
!Vexnor$ varied (i) from 1 to 4
      do i = 1, n
        y(i) = a*x(i) + y(i)
      enddo
!Vexnor$ install unroll (i) region end
      end

      subroutine inner(n, j, x, y)
      integer n, j
      real*8 x(n), y(n)
!Vexnor$ install unroll (i) region start
!Vexnor$ name inner
!Vexnor$ varied (i) from 1 to 3
      do i = J + 1, N - 1
        y(i) = y(i) + x(i - 1)*x(i + 1)
      enddo
!Vexnor$ install unroll (i) region end
      end

      subroutine skip(n, x, y)
      integer n
      real*8 x(n), y(n)
!Vexnor$ install unroll (i) region start
!Vexnor$ name skip
!Vexnor$ varied (i) from 1 to 3
      do 20 i = 1, n
        if (x(i) .lt. 0.0d0) go to 20
        y(i) = sqrt(x(i)) + y(i)
   20 continue
!Vexnor$ install unroll (i) region end
      end

      subroutine stride(n, x, y)
      integer n
      real*8 x(n), y(n)
!Vexnor$ install unroll (i) region start
!Vexnor$ name stride
!Vexnor$ varied (i) from 1 to 4
      do i = 2, n, 3
        y(i) = y(i)*x(i) - 1.5d0
      enddo
!Vexnor$ install unroll (i) region end
      end

      subroutine temps(n, x, y, z)
      integer n
      real*8 x(n), y(n), z(n), t, t2, t3
!Vexnor$ install unroll (i) region start
!Vexnor$ name temps
!Vexnor$ varied (i) from 1 to 3
      do i = 1, n
        t = x(i)*x(i)
        t2 = t + y(i)
        t3 = t2*0.5d0 - t
        z(i) = t + t2 + t3
      enddo
!Vexnor$ install unroll (i) region end
      end

      subroutine clip(n, x, y)
      integer n
      real*8 x(n), y(n)
!Vexnor$ install unroll (i) region start
!Vexnor$ name clip
!Vexnor$ varied (i) from 1 to 3
      do i = 1, n
        if (x(i) .gt. 0.5d0) then
          y(i) = x(i) - y(i)
        else
          y(i) = x(i) + y(i)
        endif
        if (y(i) .lt. 0.0d0) y(i) = -y(i)
      enddo
!Vexnor$ install unroll (i) region end
      end

      subroutine outer(n, x, y, b)
      integer n
      real*8 x(n), y(n), b(n,n)
!Vexnor$ install unroll (i, j) region start
!Vexnor$ name outer
!Vexnor$ varied (i) from 1 to 3
!Vexnor$ varied (j) from 1 to 2
      do i = 1, n
        do j = 1, n
          b(i,j) = b(i,j) + x(i)*y(j)
        enddo
      enddo
!Vexnor$ install unroll (i, j) region end
      end

      subroutine matmul(n, b, c, d)
      integer n
      real*8 b(n,n), c(n,n), d(n,n)
!Vexnor$ install unroll (i, j) region start
!Vexnor$ name matmul
!Vexnor$ varied (i) from 1 to 2
!Vexnor$ varied (j) from 1 to 4
      do i = 1, n
        do j = 1, n
          do k = 1, n
            d(i,j) = d(i,j) + b(i,k)*c(k,j)
          enddo
        enddo
      enddo
!Vexnor$ install unroll (i, j) region end
      end
